#include "platform/render/ArtHelper.h"

// A browser page starts no processes: the game draws its art itself (SvgCache never gives a
// helper a program there, as the page has no program file). A helper made all the same
// answers as one that is gone, and the cache draws in the page.

namespace render {

ArtHelper::ArtHelper(std::filesystem::path program, std::chrono::milliseconds idle)
    : program_(std::move(program)), idle_(idle) {}

ArtHelper::~ArtHelper() = default;

void ArtHelper::StartEarly() {}

void ArtHelper::Tidy() {}

ArtHelper::Answer ArtHelper::Measure(const std::string&, float&, float&, std::string& problem) {
    problem = "the browser starts no helper processes";
    return Answer::HelperGone;
}

ArtHelper::Answer ArtHelper::Render(const std::string&, int, int, std::shared_ptr<const Bitmap>&,
                                    std::string& problem) {
    problem = "the browser starts no helper processes";
    return Answer::HelperGone;
}

int ArtHelper::Serve(int) {
    return 1;
}

}  // namespace render
