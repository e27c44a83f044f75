/*
 * Writes an RGB image, three bytes a pixel and rows top to bottom, to an open descriptor as BMP,
 * PNG, JPEG or TIFF, chosen by writeImage from the format imageFormatOf reads off the file name's
 * extension, and reads PNG files back as RGBA. The BMP writer produces its bytes itself through
 * writeAll; each library encoder gets its own duplicate of the descriptor (a stdio stream or a
 * TIFF handle), so closing it leaves the caller's descriptor open. Every writer returns false with
 * a one-line reason.
 */
#include "base/ImageFile.h"

#include "base/ReplaceFile.h"

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace Orv {

namespace {

void putLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int k = 0; k < size; ++k)
        bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

bool writeBmp(int fd, const uint8_t* rgb, int width, int height, std::string& reason)
{
    // Rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16. The 54 is
    // the 14-byte file header plus the 40-byte info header.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const uint64_t fileSize = 54 + static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
    // The file size is a 32-bit field of the header, so a larger image is refused before anything
    // is written.
    if (fileSize > 0xffffffffu) {
        reason = "the image is too large for a BMP file (4 GB at most)";
        return false;
    }
    std::vector<uint8_t> header(54, 0);
    header[0] = 'B';
    header[1] = 'M';
    putLittleEndian(header, 2, static_cast<uint32_t>(fileSize), 4);
    putLittleEndian(header, 10, 54, 4);
    putLittleEndian(header, 14, 40, 4);
    putLittleEndian(header, 18, static_cast<uint32_t>(width), 4);
    // A positive height marks the rows as stored bottom up, which is why the loop below starts at
    // the last row.
    putLittleEndian(header, 22, static_cast<uint32_t>(height), 4);
    putLittleEndian(header, 26, 1, 2);
    putLittleEndian(header, 28, 24, 2);
    putLittleEndian(header, 34, static_cast<uint32_t>(fileSize - 54), 4);
    if (!writeAll(fd, reinterpret_cast<const char*>(header.data()), header.size(), reason))
        return false;
    // Rows from the bottom up, blue-green-red, each padded to four bytes.
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* source = rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x + 0];
        }
        if (!writeAll(fd, reinterpret_cast<const char*>(row.data()), row.size(), reason))
            return false;
    }
    return true;
}

// A stdio stream over a second descriptor of fd, so closing the stream leaves fd open.
FILE* streamOver(int fd, std::string& reason)
{
    // When fdopen fails the duplicate is closed here; a failed dup leaves nothing to close.
    const int copy = dup(fd);
    FILE* stream = copy >= 0 ? fdopen(copy, "wb") : nullptr;
    if (stream == nullptr) {
        reason = std::string("cannot write: ") + std::strerror(errno);
        if (copy >= 0)
            close(copy);
    }
    return stream;
}

bool closeStream(FILE* stream, bool ok, std::string& reason)
{
    // errno is saved before fclose can change it; the reason names the flush's error when the
    // flush failed, else the close's. When ok is already false, the encoder's reason is left as it
    // stands.
    const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
    const int error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (ok && (!flushed || !closed)) {
        reason = std::string("cannot write: ") + std::strerror(flushed ? errno : error);
        return false;
    }
    return ok;
}

bool writePng(int fd, const uint8_t* rgb, int width, int height, std::string& reason)
{
    FILE* stream = streamOver(fd, reason);
    if (stream == nullptr)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The row stride width * 3 matches the tightly packed RGB input.
    const bool ok = png_image_write_to_stdio(&image, stream, 0, rgb, width * 3, nullptr) != 0;
    if (!ok)
        reason = std::string("the PNG encoder failed: ") + image.message;
    png_image_free(&image);
    return closeStream(stream, ok, reason);
}

// libjpeg ends the process on an error unless its handler jumps out: the handler keeps the
// message and jumps back into writeJpegRows, which holds nothing that needs destroying.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFailed(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

bool writeJpegRows(FILE* stream, const uint8_t* rgb, int width, int height, JpegErrors& errors)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    // setjmp has to come before any libjpeg call that may fail; after a jump the compressor is
    // destroyed and the caller turns errors.message into the reason.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, stream);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One scanline at a time, top to bottom; next_scanline advances with each written row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) *
                                                      static_cast<size_t>(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool writeJpeg(int fd, const uint8_t* rgb, int width, int height, std::string& reason)
{
    FILE* stream = streamOver(fd, reason);
    if (stream == nullptr)
        return false;
    // Zero-initialised, so message stays empty until jpegFailed formats one.
    JpegErrors errors{};
    const bool ok = writeJpegRows(stream, rgb, width, height, errors);
    if (!ok)
        reason = std::string("the JPEG encoder failed: ") + errors.message;
    return closeStream(stream, ok, reason);
}

// libtiff reports through a process-wide handler: the last message is kept for the reason.
thread_local std::string tiffMessage;

void keepTiffMessage(const char*, const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    tiffMessage = text;
}

bool writeTiff(int fd, const uint8_t* rgb, int width, int height, std::string& reason)
{
    const int copy = dup(fd);
    if (copy < 0) {
        reason = std::string("cannot write: ") + std::strerror(errno);
        return false;
    }
    tiffMessage.clear();
    // The process-wide handler is swapped for one that keeps the message, and restored below
    // whether or not the write succeeded.
    const TIFFErrorHandler previous = TIFFSetErrorHandler(keepTiffMessage);
    // TIFFFdOpen takes over the duplicate, which TIFFClose then closes; only when opening fails is
    // it closed here. The name appears only in libtiff's messages.
    TIFF* tiff = TIFFFdOpen(copy, "image.tif", "w");
    bool ok = tiff != nullptr;
    if (ok) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        for (int y = 0; ok && y < height; ++y) {
            auto* row = const_cast<uint8_t*>(rgb + static_cast<size_t>(y) *
                                                       static_cast<size_t>(width) * 3);
            ok = TIFFWriteScanline(tiff, row, static_cast<uint32_t>(y), 0) == 1;
        }
        // The directory is written even after a failed scanline, since the call comes first in the
        // expression; the result is false if either step failed.
        ok = TIFFWriteDirectory(tiff) == 1 && ok;
        TIFFClose(tiff);
    } else {
        close(copy);
    }
    TIFFSetErrorHandler(previous);
    if (!ok)
        reason = "the TIFF encoder failed" + (tiffMessage.empty() ? "" : ": " + tiffMessage);
    return ok;
}

}  // namespace

std::string extensionOf(const std::string& fileName)
{
    // Only a dot after the last slash starts an extension: dir.d/file has none, and photo.PNG
    // gives png.
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

ImageFormat imageFormatOf(const std::string& fileName)
{
    const std::string extension = extensionOf(fileName);
    if (extension == "bmp")
        return ImageFormat::Bmp;
    if (extension == "jpg" || extension == "jpeg")
        return ImageFormat::Jpeg;
    if (extension == "png")
        return ImageFormat::Png;
    if (extension == "tif" || extension == "tiff")
        return ImageFormat::Tiff;
    // Any other or missing extension, a trailing dot included, is None, which writeImage refuses.
    return ImageFormat::None;
}

bool writeImage(int fd, ImageFormat format, const uint8_t* rgb, int width, int height,
                std::string& reason)
{
    switch (format) {
    case ImageFormat::Bmp:
        return writeBmp(fd, rgb, width, height, reason);
    case ImageFormat::Jpeg:
        return writeJpeg(fd, rgb, width, height, reason);
    case ImageFormat::Png:
        return writePng(fd, rgb, width, height, reason);
    case ImageFormat::Tiff:
        return writeTiff(fd, rgb, width, height, reason);
    case ImageFormat::None:
        break;
    }
    reason = "no image format was given";
    return false;
}

namespace {

// Opens a PNG file and reads its header into image; false and the reason otherwise.
bool beginPngRead(const std::string& path, png_image& image, std::string& reason)
{
    // The simplified libpng API needs a zeroed structure carrying the version before its first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        reason = "'" + path + "' cannot be read as PNG: " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

bool readPngSize(const std::string& path, int& width, int& height, std::string& reason)
{
    png_image image;
    if (!beginPngRead(path, image, reason))
        return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // Only the header was read, so the image is freed here without decoding any pixels.
    png_image_free(&image);
    return true;
}

bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string& reason)
{
    png_image image;
    if (!beginPngRead(path, image, reason))
        return false;
    // Setting the format asks libpng to convert any PNG to 8-bit RGBA, four bytes a pixel, which
    // PNG_IMAGE_SIZE then sizes the buffer for.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        reason = "'" + path + "' cannot be read as PNG: " + image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // The caller's vector receives the pixels only on success; on failure rgba, width and height
    // are left untouched.
    rgba.swap(pixels);
    return true;
}

}  // namespace Orv
