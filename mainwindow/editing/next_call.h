#pragma once
// Which call the Enter key answers: the first sounding call of the call queue, else its first call, else
// a calling lift block or voice block of the map, sounding ones first. Lift blocks with the stop button
// pressed met on the way get the service sequence. No Qt.
#include <memory>
#include <vector>

class TGraphPoint;

struct TNextCall {
    // The object to talk to; null when none qualifies.
    std::shared_ptr<TGraphPoint> Target;
    // Lift blocks whose stop button is pressed, in the order met: each gets the service sequence first.
    std::vector<std::shared_ptr<TGraphPoint>> ServiceSequence;
};

// The queue and the map objects in their order; a null entry ends the search (queue) or the scan (map).
TNextCall ChooseNextCall(const std::vector<std::shared_ptr<TGraphPoint>>& callQueue,
                         const std::vector<std::shared_ptr<TGraphPoint>>& points);
