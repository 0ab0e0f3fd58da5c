#include "platform/image/png_file.h"

#include <csetjmp>
#include <cstdio>
#include <system_error>

#include <png.h>

namespace Quarrystone::Platform {
namespace {

// libpng reports its failures by a jump back to the writer's set-up; the message is kept here.
struct PngWriteFailure {
    std::jmp_buf jump;
    std::string message;
};

void OnPngWriteError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngWriteFailure*>(png_get_error_ptr(png));
    failure->message = message ? message : "libpng failed";
    std::longjmp(failure->jump, 1);
}

void OnPngWriteWarning(png_structp, png_const_charp) {}

// Everything libpng holds for one file, released on every path out of the writer.
struct PngWriter {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

// The rows written between the jump's set-up and libpng's end; no object with a destructor
// lives in this frame, so that a jump out of libpng skips none.
bool WriteRows(PngWriter& w, PngWriteFailure& failure, int32_t width, int32_t height,
               const std::function<const uint8_t*(int32_t)>& row) {
    if (setjmp(failure.jump)) return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int32_t y = 0; y < height; ++y) png_write_row(w.png, row(y));
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int32_t width, int32_t height,
              const std::function<const uint8_t*(int32_t y)>& row, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (width <= 0 || height <= 0) return fail("the picture has no pixels");
    PngWriteFailure failure;
    bool written = false;
    {
        PngWriter w;
        w.file = std::fopen(file.c_str(), "wb");
        if (!w.file) return fail("cannot open " + file.string() + " for writing");
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngWriteError, OnPngWriteWarning);
        if (w.png) w.info = png_create_info_struct(w.png);
        if (!w.png || !w.info) failure.message = "libpng cannot start";
        else written = WriteRows(w, failure, width, height, row);
        if (written && std::fflush(w.file) != 0) {
            written = false;
            failure.message = "cannot write " + file.string();
        }
    }
    if (written) return true;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return fail(failure.message);
}

}  // namespace Quarrystone::Platform
