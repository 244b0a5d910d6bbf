/*
 * Hands the process arguments to runApplication and returns its exit code.
 */
#include "shell/ZelvaneApp.h"

int main(int argc, char** argv) { return zelvane::runApplication(argc, argv); }
