#include "Questionnaire.h"
