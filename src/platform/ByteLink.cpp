#include "platform/ByteLink.h"

// The byte link has no code of its own; this file gives its signals their meta-object.
