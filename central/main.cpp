/*
 * Hands the command-line arguments to runStampcentral and returns its result as the process exit
 * status.
 */
#include "CentralMain.h"

int main(int argc, char **argv)
{
    return central::runStampcentral(argc, argv);
}
