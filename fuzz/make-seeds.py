#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into FOLDER/<fuzzer>/: for the loader, each sample dataset
of data/flowdata cropped to its first 8 x 6 grid points (same storage order, same values, so
the seed loads), as the loader fuzzer's input (4-byte grid length, grid file, data file); the
colour maps of data/tf; the effect files of src/shader; the example views of data/views."""
import pathlib
import shutil
import struct
import sys

root = pathlib.Path(__file__).resolve().parent.parent
out = pathlib.Path(sys.argv[1])


def cropped(grid_bytes, dat_bytes, keep_x=8, keep_y=6):
    fields = grid_bytes[:40].split()
    dim_x, dim_y, channels = int(fields[1]), int(fields[2]), int(fields[4])
    values = 3 + channels
    points = grid_bytes[40:]
    # x-fastest when the first two points share their y.
    first = struct.unpack_from("<3f", points, 0)
    second = struct.unpack_from("<3f", points, 12)
    y_fastest = first[1] != second[1]
    indices = []
    if y_fastest:
        indices = [i * dim_y + j for i in range(keep_x) for j in range(keep_y)]
    else:
        indices = [j * dim_x + i for j in range(keep_y) for i in range(keep_x)]
    header = f"SN4DB {keep_x} {keep_y} 1 {channels} 0 0.0".ljust(40).encode()
    grid = header + b"".join(points[k * 12:(k + 1) * 12] for k in indices)
    dat = b"".join(dat_bytes[k * 4 * values:(k + 1) * 4 * values] for k in indices)
    return struct.pack("<I", len(grid)) + grid + dat


flow = out / "FlowDataFuzzer"
flow.mkdir(parents=True, exist_ok=True)
for gri in sorted((root / "data/flowdata").glob("*.gri")):
    seed = cropped(gri.read_bytes(), gri.with_suffix(".dat").read_bytes())
    (flow / gri.stem).write_bytes(seed)

for name, folder, pattern in (("TFFileFuzzer", "data/tf", "*.tf"),
                              ("EffectFileFuzzer", "src/shader", "*.cgfx"),
                              ("ViewFileFuzzer", "data/views", "*.orv")):
    target = out / name
    target.mkdir(parents=True, exist_ok=True)
    for path in sorted((root / folder).glob(pattern)):
        shutil.copy(path, target / path.name)


# NetCDF reader: classic (CDF-1) and 64-bit offset (CDF-2) files written here byte by byte,
# from the same crops of the sample datasets: lat/lon coordinate variables, u and v, the
# channels with a _FillValue, and a record (time) dimension of two steps.
NC_DIMENSION, NC_VARIABLE, NC_ATTRIBUTE = 10, 11, 12
NC_CHAR, NC_FLOAT, NC_DOUBLE = 2, 5, 6


def padded(raw):
    return raw + b"\0" * (-len(raw) % 4)


def name(text):
    raw = text.encode()
    return struct.pack(">I", len(raw)) + padded(raw)


def attributes(items):
    if not items:
        return struct.pack(">II", 0, 0)
    out = struct.pack(">II", NC_ATTRIBUTE, len(items))
    for key, value in items:
        if isinstance(value, str):
            raw = value.encode()
            out += name(key) + struct.pack(">II", NC_CHAR, len(raw)) + padded(raw)
        else:
            out += name(key) + struct.pack(">II", NC_FLOAT, 1) + struct.pack(">f", value)
    return out


def netcdf(version, dims, variables, records):
    """dims: [(name, length or 0 for the record dimension)]; variables: [(name, dim indices,
    attributes, big-endian float bytes per record or whole)]."""
    offset_format = ">I" if version == 1 else ">Q"
    def header(offsets):
        out = b"CDF" + bytes([version]) + struct.pack(">I", records)
        out += struct.pack(">II", NC_DIMENSION, len(dims))
        for dim_name, length in dims:
            out += name(dim_name) + struct.pack(">I", length)
        out += attributes([("Conventions", "CF-1.8")])
        out += struct.pack(">II", NC_VARIABLE, len(variables))
        for (var_name, var_dims, atts, raw), begin in zip(variables, offsets):
            is_record = bool(var_dims) and dims[var_dims[0]][1] == 0
            size = len(raw) // records if is_record else len(raw)
            out += name(var_name) + struct.pack(">I", len(var_dims))
            out += b"".join(struct.pack(">I", d) for d in var_dims)
            out += attributes(atts) + struct.pack(">II", NC_FLOAT, size)
            out += struct.pack(offset_format, begin)
        return out
    fixed = [v for v in variables if not (v[1] and dims[v[1][0]][1] == 0)]
    recs = [v for v in variables if v[1] and dims[v[1][0]][1] == 0]
    start = len(header([0] * len(variables)))
    begins = {}
    at = start
    for v in fixed:
        begins[v[0]] = at
        at += len(v[3])
    record_size = sum(len(v[3]) // records for v in recs)
    record_at = at
    for v in recs:
        begins[v[0]] = record_at
        record_at += len(v[3]) // records
    out = header([begins[v[0]] for v in variables])
    for v in fixed:
        out += v[3]
    for r in range(records):
        for v in recs:
            size = len(v[3]) // records
            out += v[3][r * size:(r + 1) * size]
    return out


def netcdf_seed(grid_bytes, dat_bytes, version, keep_x=8, keep_y=6):
    fields = grid_bytes[:40].split()
    dim_x, channels = int(fields[1]), int(fields[4])
    values = 3 + channels
    points = grid_bytes[40:]
    first = struct.unpack_from("<3f", points, 0)
    second = struct.unpack_from("<3f", points, 12)
    if first[1] != second[1]:
        return None  # y-fastest: the crop below assumes x-fastest
    xs = [struct.unpack_from("<f", points, i * 12)[0] for i in range(keep_x)]
    ys = [struct.unpack_from("<f", points, j * dim_x * 12 + 4)[0] for j in range(keep_y)]
    def element(e, scale):
        out = []
        for j in range(keep_y):
            for i in range(keep_x):
                k = (j * dim_x + i) * values + e
                out.append(struct.unpack_from("<f", dat_bytes, k * 4)[0] * scale)
        return out
    def floats(seq):
        return b"".join(struct.pack(">f", v) for v in seq)
    dims = [("time", 0), ("lat", keep_y), ("lon", keep_x)]
    variables = [("lat", [1], [("units", "degrees_north")], floats(ys)),
                 ("lon", [2], [("units", "degrees_east")], floats(xs))]
    for var_name, e, standard in (("u", 0, "eastward_wind"), ("v", 1, "northward_wind")):
        raw = floats(element(e, 1.0)) + floats(element(e, 2.0))
        variables.append((var_name, [0, 1, 2], [("standard_name", standard)], raw))
    for c in range(channels):
        raw = floats(element(3 + c, 1.0)) + floats(element(3 + c, -1.0))
        variables.append((f"c{c + 1}", [0, 1, 2], [("_FillValue", -9999.0), ("units", "1")], raw))
    return netcdf(version, dims, variables, 2)


nc = out / "NetCDFFuzzer"
nc.mkdir(parents=True, exist_ok=True)
for gri in sorted((root / "data/flowdata").glob("*.gri")):
    for version in (1, 2):
        seed = netcdf_seed(gri.read_bytes(), gri.with_suffix(".dat").read_bytes(), version)
        if seed is not None:
            (nc / f"{gri.stem}-cdf{version}.nc").write_bytes(seed)
