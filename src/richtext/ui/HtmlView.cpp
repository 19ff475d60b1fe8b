#include "HtmlView.h"
