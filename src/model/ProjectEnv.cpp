#include "model/ProjectEnv.h"

namespace {
TProjectEnv g_env;
}

TProjectEnv &ProjectEnv() { return g_env; }

void ResetProjectEnv() { g_env = TProjectEnv(); }
