#pragma once

// kestrum-settings: reads and writes a device's settings file by hand.
//
//   kestrum-settings --root DIR show [--json|--xml] [--mask]  the whole record
//   kestrum-settings --root DIR get KEY [--bool|--json]        one value
//   kestrum-settings --root DIR set [--text] KEY VALUE|-       merges one key
//   kestrum-settings --root DIR rm KEY                         removes one key
//   kestrum-settings --root DIR import FILE|- [--force]        a JSON object or plist as the record
//   kestrum-settings --root DIR export FILE|- [--mask]         the record as JSON or XML plist
//   kestrum-settings --root DIR upgrade                        an earlier edition's plain file
//
// --passphrase overrides the build's passphrase, --plain works on the earlier editions' plain
// file, --in FILE reads that file instead of the device's, and --unencrypted reads a bare keyed
// archive. Results go to standard output, errors to standard error. The help (--help) lists the
// commands with an example each, the exit statuses and the known keys.

#include "device/FileSystemFaults.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace device {
class FileSystem;
}

namespace kestrum {

class SettingsTool {
public:
    // Exit statuses besides the command-line parser's own.
    static constexpr int exitOk = 0;
    static constexpr int exitNoFile = 1; // nothing there: no settings file, no such key
    static constexpr int exitUnreadable = 2; // the file holds no readable record
    static constexpr int exitBadInput = 2; // a usage mistake or input that cannot be stored
    static constexpr int exitWriteFailed = 3; // a file could not be written
    // Where upgrade keeps the plain record: the settings file's path with this added.
    static constexpr const char* upgradeBackupSuffix = ".plain-backup";

    // How messages name the files of the device folder: by their path on this machine, for an
    // owner running the program, or by their path on the device, for a step played on the phone
    // (whose messages never show where the phone's folder lies).
    enum class FileNames { Host, Device };

    // What an upgrade did: the exit status the command answers and its message, which says what
    // was done or why nothing was (without the program's name).
    struct UpgradeResult {
        int status { exitOk };
        std::string message;
        bool ok() const { return status == exitOk; }
    };

    // The upgrade from an earlier edition (the command `upgrade`): the plain settings record,
    // unchanged, in the encrypted form under `passphrase`, the plain file kept beside it
    // (upgradeBackupSuffix). A file already encrypted, or in neither form, is left as it is.
    // Messages name the device's files by their device paths, each after `shownFolder`.
    static UpgradeResult upgrade(device::FileSystem& files, const std::string& passphrase,
        const std::string& shownFolder = {});

    // Runs one command line (without the program name) and answers the exit status. Tests arm
    // faults on the device folder's file system through `faults`.
    // `-` as a FILE or value reads `in` (standard input for the program) or writes `out`.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        const device::FileSystemFaults& faults = {}, FileNames names = FileNames::Host,
        std::istream* in = nullptr);
};

} // namespace kestrum
