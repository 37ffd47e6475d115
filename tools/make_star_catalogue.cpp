// make_star_catalogue STARS.DAT OUT.XYZ
// Writes the 1610 brightest stars of the kstars-data star list, sorted by
// right ascension, as vdome.xyz.
#include <fstream>
#include <iostream>

#include "star_catalogue_maker.h"

// Reads, selects, encodes and writes in that order; the count is checked before the output is
// opened, so a short list leaves an existing file untouched. Returns 2 for bad usage or an
// unopenable input, 1 for too few stars or a failed write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_star_catalogue STARS.DAT OUT.XYZ\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_star_catalogue: cannot read " << argv[1] << "\n";
    return 2;
  }
  const std::vector<SourceStar> all = ReadStarList(in);
  const std::vector<SourceStar> chosen = BrightestInRightAscension(all, 1610);
  if (chosen.size() != 1610) {
    std::cerr << "make_star_catalogue: only " << chosen.size() << " stars in " << argv[1] << "\n";
    return 1;
  }
  const std::vector<unsigned char> bytes = MakeStarCatalogue(chosen);
  // Binary mode keeps bytes equal to a newline from being translated on Windows.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since the stream then stays in its failed state.
  if (!out) {
    std::cerr << "make_star_catalogue: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << "make_star_catalogue: " << all.size() << " stars read, " << chosen.size()
            << " written, faintest magnitude " <<
      [&] {
        // Larger magnitudes are fainter, so the maximum is wanted; -99 lies below every real
        // star's.
        double m = -99;
        for (const SourceStar& s : chosen) m = std::max(m, s.magnitude);
        return m;
      }() << "\n";
  return 0;
}
