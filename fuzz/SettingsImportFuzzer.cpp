// libFuzzer target: `kestrum-settings import FILE` on any file, JSON object or property list,
// into a device folder of its own.
//
// The tool either refuses the file with a message and a failure status, or writes it as the
// record; a record written reads back with `show`. The device folder lives in memory
// (/dev/shm when the machine has it) so that a million runs do not wear a disk.

#include "FuzzSupport.h"
#include "tools/SettingsTool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Folders {
    fs::path device;
    fs::path input;

    Folders()
    {
        std::error_code error;
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                            : fs::temp_directory_path();
        std::string pattern = (base / "kestrum-fuzz-import-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fuzz::failed();
        device = fs::path(pattern) / "device";
        input = fs::path(pattern) / "input";
        fs::create_directories(device);
    }
    ~Folders()
    {
        std::error_code error;
        fs::remove_all(device.parent_path(), error);
    }
};

int run(const std::vector<std::string>& arguments, std::string& errors)
{
    std::ostringstream out, err;
    int status = kestrum::SettingsTool::run(arguments, out, err);
    errors = err.str();
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Folders folders;
    {
        std::ofstream file(folders.input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    std::string errors;
    const std::string root = folders.device.string();
    int status = run({ "--root", root, "import", folders.input.string() }, errors);
    if (status != kestrum::SettingsTool::exitOk) {
        if (errors.empty())
            fuzz::failed(); // a refusal always says why
        return 0;
    }
    if (run({ "--root", root, "show" }, errors) != kestrum::SettingsTool::exitOk)
        fuzz::failed();
    return 0;
}
