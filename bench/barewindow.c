// The floor of a first pixel on this machine: a bare SDL2 window of WIDTHxHEIGHT filled with
// one colour through SDL's software renderer into the window's framebuffer (as the game
// draws on a machine without a graphics device), presented, then kept open until killed.
// bench/firstpixel times it from exec to that colour on the X screen, as it times the game.
//
// Usage: barewindow WIDTHxHEIGHT
#include <SDL.h>
#include <stdio.h>

int main(int argc, char** argv) {
    int width = 540;
    int height = 960;
    if (argc > 1 && sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        fprintf(stderr, "usage: barewindow WIDTHxHEIGHT\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "barewindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, 0);
    SDL_Renderer* renderer =
        window != NULL ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (renderer == NULL) {
        fprintf(stderr, "barewindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 255, 246, 233, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) {
            break;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
