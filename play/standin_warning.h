// Stand-in for the notice panels of board play until they land: only what the pair scoring calls.
#pragma once

class Warning {
 public:
  // Queues a special notice (4: fast-streak trophy, 5: bonus-streak trophy). Returns 0.
  static int addSpecial(int id);
  static int lastSpecial;   // id of the last special notice asked for (0: none)
};
