#include "FileReplacements.h"

#include <cassert>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <iterator>

namespace panetest {

namespace {

// The recorder that is alive, if any: rename() is a C function and can reach it no other way.
FileReplacements* recording = nullptr;

} // namespace

FileReplacements::FileReplacements()
{
    assert(!recording && "one FileReplacements at a time");
    recording = this;
}

FileReplacements::~FileReplacements()
{
    recording = nullptr;
}

std::vector<foundation::Data> FileReplacements::of(const std::filesystem::path& target) const
{
    std::vector<foundation::Data> versions;
    for (const auto& replacement : m_replacements) {
        if (replacement.target == target)
            versions.push_back(replacement.bytes);
    }
    return versions;
}

void FileReplacements::record(const char* from, const char* to)
{
    std::ifstream file(from, std::ios::binary);
    foundation::Data bytes(
        (std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    m_replacements.push_back({ std::filesystem::path(to), std::move(bytes) });
}

} // namespace panetest

// The C library's rename, seen first by this program's code (the device's file system among
// it): written down while a recorder is alive, then carried out by the next definition.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (panetest::recording != nullptr && from != nullptr && to != nullptr)
        panetest::recording->record(from, to);
    return next(from, to);
}
