#pragma once
// Base of the records kept as JSON files in the persistent folder (the progress record, the pending analytics
// record). It carries nothing; it marks what the JSON record store may read and write.

namespace pawbeat {

struct IData {
  virtual ~IData() = default;
};

}  // namespace pawbeat
