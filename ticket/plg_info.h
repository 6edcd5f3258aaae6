#pragma once

// PlgInfo, the record a ticket plug-in fills about itself.
#include "platform/support_library.h"
