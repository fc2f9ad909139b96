/*
 * Entry point that hands its arguments to the registered test dispatcher.
 */
#include "ProgramaTestes.h"

int main(int argc, char **argv)
{
    return pelk::teste::executarPrograma(argc, argv);
}
