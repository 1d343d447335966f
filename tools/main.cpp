#include "tools/SettingsTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kestrum::SettingsTool::run(
        std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
