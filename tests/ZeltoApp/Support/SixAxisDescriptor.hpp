#pragma once

#include <cstdint>
#include <vector>

namespace zelto::testing {

// The report descriptor of a typical 3D mouse: report 1 carries the three translations and report 2
// the three rotations, 16-bit signed within −350…350; report 3 is a bitmap of 16 buttons.
inline std::vector<std::uint8_t> sixAxisDescriptor() {
  return {
      0x05, 0x01,              // usage page: generic desktop
      0x09, 0x08,              // usage: multi-axis controller
      0xA1, 0x01,              // collection: application
      0xA1, 0x00,              //   collection: physical
      0x85, 0x01,              //     report id 1
      0x16, 0xA2, 0xFE,        //     logical minimum −350
      0x26, 0x5E, 0x01,        //     logical maximum 350
      0x75, 0x10,              //     report size 16
      0x95, 0x03,              //     report count 3
      0x09, 0x30, 0x09, 0x31,  //     usages X, Y
      0x09, 0x32,              //     usage Z
      0x81, 0x02,              //     input: data, variable, absolute
      0xC0,                    //   end collection
      0xA1, 0x00,              //   collection: physical
      0x85, 0x02,              //     report id 2
      0x09, 0x33, 0x09, 0x34,  //     usages Rx, Ry
      0x09, 0x35,              //     usage Rz
      0x81, 0x02,              //     input: data, variable, absolute
      0xC0,                    //   end collection
      0xA1, 0x02,              //   collection: logical
      0x85, 0x03,              //     report id 3
      0x05, 0x09,              //     usage page: buttons
      0x19, 0x01, 0x29, 0x10,  //     usages 1 … 16
      0x15, 0x00, 0x25, 0x01,  //     logical 0 … 1
      0x75, 0x01, 0x95, 0x10,  //     16 fields of 1 bit
      0x81, 0x02,              //     input: data, variable, absolute
      0xC0,                    //   end collection
      0xC0,                    // end collection
  };
}

// A report of three 16-bit values, little-endian, led by its id.
inline std::vector<std::uint8_t> sixAxisReport(std::uint8_t id, int a, int b, int c) {
  std::vector<std::uint8_t> report{id};
  for (int value : {a, b, c}) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    report.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    report.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
  return report;
}

}  // namespace zelto::testing
