#pragma once
// The converter draws PNG through the PNG module (see stereonet/PngModule.h),
// so that a run that writes no PNG maps no Qt library.

#include "stereonet/StereonetExport.h"

namespace kelvane {

// A PNG encoder that loads the module when it is first called, from the one
// place the installation puts it: KELVANE_PNG_MODULE, a path relative to
// the folder of the running program's file as the kernel names it
// (/proc/self/exe). No environment variable, search path or argument
// changes where it is looked for. When the module cannot be loaded, the
// encoder fails and says why.
PngEncoder ModulePngEncoder();

}  // namespace kelvane
