#pragma once
// The areas of the game scene "Scene", one file each, from the grounds inwards and upwards.
#include "content/scenes/house/vocab.h"

namespace moat::house {

void buildGrounds(Builder& b);      // enclosure wall, moat, yards, bridge, gate, well, pump, graveyard
void buildOutbuildings(Builder& b); // gatehouse booth, shed, woodshed, ice house, orchard plot, jetty
void buildGarage(Builder& b);       // garage, loft, car, shutter, bricked arch
void buildCellar(Builder& b);
void buildGroundFloor(Builder& b);
void buildUpperFloor(Builder& b);
void buildAttic(Builder& b);

}  // namespace moat::house
