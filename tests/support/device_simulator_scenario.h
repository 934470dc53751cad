#pragma once
// Scenario files of the device simulator: a small INI file (read with TFastIniFile) that sets the line
// controller and its devices. Single numbers are decimal, byte lists hexadecimal separated by blanks; a
// line starting with ';' is a comment. Unknown sections and keys are refused, so a typing error shows.
//
//   [Simulator]
//   Link=devsim.tty            symbolic link to the pseudo-terminal, made beside the scenario file
//   Transport=pty              pty, udp (a serial-to-UDP converter), gateway, head (network line head on a
//                              pseudo-terminal)
//   Port=0                     UDP port of the converter or of the gateway's line 0 (line n: Port + n); 0 =
//   any TextPort=0                 TCP port of the gateway's text commands; 0 = any [LineController]
//   Version=33                 'V' answer (0x21: version 2.1); LineCurrent=, LineTest= likewise
//   Registers=00 11 22         'M' registers from 0
//   Query=01 00 00             'z' answer: status, then the two data bytes
//   Delay=0                    ms before every answer
//   Fault=none                 none, silent, wrong-letter, wrong-value, truncate
//   [Device 0.17]              line 0 (the select byte), address 17
//   Status=1                   1 answers, 0 silent, 2 stuck line, 3 check error, 4 extra pulse
//   Delay=0                    the device's answer time in ms
//   Command1=00 12             answer to command 1 (any parameter): first (high) byte, second (low) byte
//   Command2.3=00 15           answer to command 2 with parameter 3
//   Parameter101=150           controller parameter 101 (command 4), acknowledged
//   Block=00 00 00 00 00 00 E0 the seven bytes of a fast block read
//   Data24=09 08               answer bytes of a data frame (CMD4) with command 24, on the network lines
//   Sequence5=01 00, 0A 00     answers of command 5 in turn
//   BlockSequence=<7 bytes>, <7 bytes>   fast block reads in turn, in place of Block
//   Repeat=1                   1: sequences start again after the last answer; 0: they keep the last
//   Register83=3               service register 83 of the lift controller
#include "tests/support/device_simulator_engine.h"
#include "tests/support/device_simulator_net_state.h"

#include <string>

struct SimScenario {
    SimLineController Controller;
    std::string Link; // full path of the link to make; empty = none
    SimLink Transport = SimLink::Pty;
    int Port = 0;
    int TextPort = 0;
};

// False with a message naming the section and key when the file is missing or a value is wrong.
bool LoadSimScenario(const std::string& path, SimScenario& scenario, std::string& error);
