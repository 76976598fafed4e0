// Prints what the reduce-motion setting reads in the environment it was started with:
// "readable=0|1 on=0|1". GLib reads its settings environment once per process.
#include "platform/ReduceMotionSetting.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const vantor::platform::ReduceMotionSetting setting;
    std::printf("readable=%d on=%d\n", setting.isReadable() ? 1 : 0, setting.isOn() ? 1 : 0);
    return 0;
}
