#pragma once

// The trimming lives with the domain values, so the exchange format shares it.
#include "model/TextTrimming.h"
