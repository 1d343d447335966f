#include "tools/SettingsTool.h"

#include <iostream>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // The tool holds the record's passwords in memory: no core dump of it is ever written.
    ::prctl(PR_SET_DUMPABLE, 0);
    return kestrum::SettingsTool::run(std::vector<std::string>(argv + 1, argv + argc), std::cout,
        std::cerr, {}, kestrum::SettingsTool::FileNames::Host, &std::cin);
}
