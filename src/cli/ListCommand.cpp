#include "cli/ListCommand.h"
