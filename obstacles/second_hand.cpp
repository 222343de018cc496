/*
 * Exposes the muzzle field and an empty Shooting method to reflection.
 */
#include "obstacles/second_hand.h"

REFLECT_TYPE(SecondHand) {
  type.Field("shootPoint", &SecondHand::shootPoint).Method("Shooting", &SecondHand::Shooting);
}

void SecondHand::Shooting() {}
