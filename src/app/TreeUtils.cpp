#include "app/TreeUtils.h"
