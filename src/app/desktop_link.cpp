/*
 * Loads the desktop runtime on demand and decodes PNG pictures without it. Desktop keeps the
 * outcome of a single LoadDesktop call, failure included, for all threads. PictureDecoder looks at
 * a picture's signature and turns to the module only for other formats.
 */
#include "app/desktop_link.h"

#include <dlfcn.h>
#include <png.h>

#include <cstdio>
#include <mutex>
#include <string>

#ifndef PRIMORDIAL_MODULE_SUBDIR
#define PRIMORDIAL_MODULE_SUBDIR "lib/primordial"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kModuleFile = "libprimordial_desktop.so";
// Bounds the memory for one picture: 16384 x 16384 pixels at 4 bytes each is 1 GiB.
constexpr png_uint_32 kMaxSide = 16384;

const pe::desktop::ModuleApi* LoadDesktop() {
    const fs::path exeDir = ExecutableDir();
    // Beside the executable in a build folder; under <prefix>/lib… when installed.
    const fs::path places[] = {exeDir / kModuleFile,
                               exeDir.parent_path() / PRIMORDIAL_MODULE_SUBDIR / kModuleFile};
    std::string why;
    for (const fs::path& place : places) {
        std::error_code ec;
        if (!fs::is_regular_file(place, ec)) continue;
        // RTLD_NOW resolves the module's functions here, so a missing one fails the load instead
        // of a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
        void* handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* err = dlerror();
            why = err ? err : "it could not be loaded";
            continue;
        }
        using Entry = const pe::desktop::ModuleApi* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "primordial_desktop_module"));
        const pe::desktop::ModuleApi* api = entry ? entry() : nullptr;
        // The handle stays open because the returned table belongs to the loaded module.
        if (api && api->version == pe::desktop::ModuleApi::kVersion) return api;
        why = place.string() + " is from another build";
    }
    // Still empty only when neither place holds the file; otherwise the last failure is reported.
    if (why.empty())
        why = std::string("no ") + kModuleFile + " in " + exeDir.string() + " or " +
              (exeDir.parent_path() / PRIMORDIAL_MODULE_SUBDIR).string();
    std::fprintf(stderr,
                 "primordial: the desktop runtime cannot be loaded (%s); windows, sound and other "
                 "picture formats than PNG are not available\n",
                 why.c_str());
    return nullptr;
}
}  // namespace

fs::path ExecutableDir() {
    std::error_code ec;
    // Linux links this path to the running program, so the answer does not depend on the working
    // directory, which is only the fallback.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

const pe::desktop::ModuleApi* Desktop() {
    static std::once_flag once;
    static const pe::desktop::ModuleApi* api = nullptr;
    std::call_once(once, [] { api = LoadDesktop(); });
    return api;
}

bool DecodePng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
    // The length is tested first because the comparison reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel: a 2 x 3 picture needs 24. The outputs are assigned only after a complete
    // read, so a failure leaves the caller's values alone.
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(out);
    return true;
}

pe::ImageDecoder PictureDecoder() {
    return [](const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba) {
        // A damaged PNG fails here and is not offered to the other decoder.
        if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0)
            return DecodePng(bytes, width, height, rgba);
        static std::once_flag once;
        static pe::ImageDecoder other;
        std::call_once(once, [] {
            if (const pe::desktop::ModuleApi* d = Desktop()) other = d->imageDecoder();
        });
        // Without the module the decoder stays empty, and other formats are refused.
        return other ? other(bytes, width, height, rgba) : false;
    };
}

}  // namespace app
