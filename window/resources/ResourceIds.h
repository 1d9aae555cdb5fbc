#pragma once
// Numbers of the program's resources; shared by the resource script and
// the code, so it holds preprocessor definitions only.

#define IDI_APPLICATION_ICON 1  // icon group; its one image is number 30001
#define IDI_APPLICATION_IMAGE 30001
#define IDI_COPY_PICTURE 101
