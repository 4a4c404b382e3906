#include "base/identifiers.h"

namespace partora {

bool ObjectId::Parse(std::string_view text)
{
    if (text.size() < 9)
        return false;
    publisher = text.substr(0, 4);
    number = text.substr(4, 5);
    return true;
}

ComponentId::ComponentId(std::string_view text) : publisher(), kind(), number()
{
    Parse(text);
}

bool ComponentId::Parse(std::string_view text)
{
    if (text.size() < 12)
        return false;
    publisher = text.substr(0, 4);
    kind = text.substr(4, 2);
    number = text.substr(6, 6);
    return true;
}

bool ComponentId::IsValid() const
{
    return publisher.size() == 4 && kind.size() == 2 && number.size() == 6 && number != "000000";
}

}  // namespace partora
