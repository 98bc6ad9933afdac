#include <cstdio>

// The desktop program grows here; until its window exists it only says what it is.
int main() {
    std::puts("Veyra+ desktop: the runtime is built; the window and the game come next.");
    return 0;
}
