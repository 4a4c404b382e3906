/// Shows an image score in a score frame: one page at a time, with the links of its measures.
#pragma once

namespace partora {

class Package;

/// Part 0 is the main score. False, and the user is told, when the package has no such pages.
bool OpenImageScoreView(Package& package, int part);

}  // namespace partora
