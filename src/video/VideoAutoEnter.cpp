#include "video/VideoAutoEnter.h"

VideoAutoEnter gVideoAutoEnter;
