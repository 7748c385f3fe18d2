#include <ctime>

#include "shell/game.h"

int main(int, char**) {
    return runGame(static_cast<unsigned>(std::time(nullptr)));
}
