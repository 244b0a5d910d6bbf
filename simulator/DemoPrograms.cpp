/*
 * Fills a value-initialised image at fixed offsets with a program that varies with its number, so
 * neighbouring programs differ in bead count and bead position. The checksum goes in last, once
 * the other bytes are final.
 */
#include "simulator/DemoPrograms.h"

#include <string>

#include "simulator/UnitMemory.h"

namespace unitsim {

ListImage DemoProgram(int number) {
  ListImage image{};
  PutWord(image, 4, 4000);  // trigger 1 maximum / minimum distance, quarter mm
  PutWord(image, 6, 400);
  PutWord(image, 8, 4000);
  PutWord(image, 10, 400);
  for (int c = 0; c < 2; ++c) {
    const std::size_t base = std::size_t(98 * c);
    const int beads = 1 + (number + c) % 3;
    for (int i = 0; i < beads; ++i) {
      // Also in quarter millimetres: program 1 has two beads on the first gun, at 4 * 25 = 100 and
      // 4 * 85 = 340, each 160 long.
      PutWord(image, 14 + base + 2 * std::size_t(i), uint16_t(4 * (20 + 60 * i + 5 * number)));  // origin
      PutWord(image, 62 + base + 2 * std::size_t(i), uint16_t(4 * 40));                          // length
    }
    image[110 + base] = uint8_t(c + 1);  // trigger
    image[111 + base] = uint8_t(beads);
    image[444 + 8 * std::size_t(c)] = uint8_t(c + 1);
    PutWord(image, 406 + 8 * std::size_t(c), 50);  // gun on time 5.0 ms
  }
  if (number % 3 == 0) {
    PutWord(image, 506, 4);  // trigger 1: glue 4, skip 1
    PutWord(image, 510, 1);
  }
  PutText(image, 518, 65, "Demo program " + std::to_string(number));
  image[637] = uint8_t(number);
  image[639] = 1;
  SetChecksum(image, 638);
  return image;
}

}  // namespace unitsim
