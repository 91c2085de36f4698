/*
 * Hands the command line to run and returns its exit status.
 */
#include "app/application.hpp"

int main(int argc, char** argv) { return ledrimo::host::run(argc, argv); }
