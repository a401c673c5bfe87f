#pragma once
// One level of the daily challenge, "CSV/daily_list". The three chests pay num1, num2 and num3 gold; when type3
// is 2 the third chest is the ball with id num3. type1 and type2 are not read by the game.

#include "game/config/CsvRecord.h"

namespace pawbeat {

struct DailyList {
  PAWBEAT_CSV_RECORD(DailyList, (int, id), (int, type1), (int, num1), (int, type2), (int, num2), (int, type3),
                     (int, num3))
};

}  // namespace pawbeat
