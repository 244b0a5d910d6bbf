#pragma once
#include "model/MorletDoc.h"

// Projects the model tests share: the factory program alone, a small project with unusual
// values in every field, and the largest project the model allows.
CMorletDoc FactoryProject();
CMorletDoc RichProject();
CMorletDoc FullProject();
