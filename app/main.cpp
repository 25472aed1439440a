/*
 * Starts the board through the Qt runner with the invoked program name, returning its result.
 */
#include "platform/qt/program.h"

int main(int, char** argv) {
    return orvessa::qt::RunBoard(argv[0]);
}
