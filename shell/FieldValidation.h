#pragma once
// The field checks live with the editors, whose pages and dialogs use them too.
#include "editors/FieldValidation.h"
