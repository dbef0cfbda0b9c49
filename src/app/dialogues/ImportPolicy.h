#pragma once

// The screens speak the import service's own policy type.
#include "exchange/ImportPolicy.h"
