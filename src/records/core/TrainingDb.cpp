#include "TrainingDb.h"
