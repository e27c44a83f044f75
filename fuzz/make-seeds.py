#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into FOLDER/<fuzzer>/: for the loader, each sample dataset
of data/flowdata cropped to its first 8 x 6 grid points (same storage order, same values, so
the seed loads), as the loader fuzzer's input (4-byte grid length, grid file, data file); the
colour maps of data/tf; the effect files of src/shader."""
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
                              ("EffectFileFuzzer", "src/shader", "*.cgfx")):
    target = out / name
    target.mkdir(parents=True, exist_ok=True)
    for path in sorted((root / folder).glob(pattern)):
        shutil.copy(path, target / path.name)
