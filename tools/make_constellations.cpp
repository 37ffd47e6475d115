// make_constellations CBOUNDS.DAT CNAMES.DAT OUTDIR
// Writes vdome.cnm and one outline file per constellation into OUTDIR from
// kstars-data's IAU boundaries, and reports for each constellation how far
// its stored outline lies at most from the true boundary.
#include <cmath>
#include <fstream>
#include <iostream>

#include "constellation_maker.h"

namespace {
bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_constellations CBOUNDS.DAT CNAMES.DAT OUTDIR\n";
    return 2;
  }
  std::ifstream bounds(argv[1]), names(argv[2]);
  if (!bounds || !names) {
    std::cerr << "make_constellations: cannot read " << argv[1] << " or " << argv[2] << "\n";
    return 2;
  }
  ConstellationFiles files;
  std::string problem;
  if (!MakeConstellationFiles(bounds, names, true, files, problem)) {
    std::cerr << "make_constellations: " << problem << "\n";
    return 1;
  }
  const std::string dir = argv[3];
  bool written = WriteFile(dir + "/vdome.cnm", files.names);
  for (const auto& [name, bytes] : files.outlines)
    written = WriteFile(dir + "/" + name, bytes) && written;
  if (!written) {
    std::cerr << "make_constellations: cannot write into " << dir << "\n";
    return 1;
  }
  for (const std::string& line : files.report) std::cout << line << "\n";
  std::cout << "make_constellations: " << files.outlines.size()
            << " constellations; largest distance from the true boundary "
            << files.largestDistance * 180 / M_PI << " deg (" << files.worstConstellation << ")\n";
  return 0;
}
