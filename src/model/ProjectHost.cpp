#include "model/ProjectHost.h"

namespace {
IProjectHost *g_host = nullptr;
}

IProjectHost *ProjectHost() { return g_host; }

IProjectHost *SetProjectHost(IProjectHost *host) {
    IProjectHost *old = g_host;
    g_host = host;
    return old;
}
