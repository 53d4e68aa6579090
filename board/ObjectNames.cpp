// SPDX-License-Identifier: GPL-3.0-or-later
#include "ObjectNames.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace life {

const std::vector<NamedObject>& NamedObjects() {
    static const std::vector<NamedObject> objects = {
        {"xs4_33", "block"},
        {"xp2_7", "blinker"},
        {"xs6_696", "beehive"},
        {"xq4_153", "glider"},
        {"xs7_2596", "loaf"},
        {"xs5_253", "boat"},
        {"xs6_356", "ship"},
        {"xs4_252", "tub"},
        {"xs8_6996", "pond"},
        {"xp2_7e", "toad"},
        {"xs7_25ac", "long boat"},
        {"xp2_318c", "beacon"},
        {"xs12_g8o653z11", "ship-tie"},
        {"xs6_25a4", "barge"},
        {"xs14_g88m952z121", "half-bakery"},
        {"xs8_69ic", "mango"},
        {"xs7_178c", "eater 1"},
        {"xp3_co9nas0san9oczgoldlo0oldlogz1047210127401", "pulsar"},
        {"xs8_25ak8", "long barge"},
        {"xs6_39c", "aircraft carrier"},
        {"xq4_6frc", "lightweight spaceship"},
        {"xs14_69bqic", "paperclip"},
        {"xs8_35ac", "long ship"},
        {"xs9_31ego", "integral sign"},
        {"xs8_3pm", "shillelagh"},
        {"xs10_g8o652z01", "boat-tie"},
        {"xs6_bd", "snake"},
        {"xs14_g88b96z123", "big S"},
        {"xq4_27dee6", "middleweight spaceship"},
        {"xs16_g88m996z1221", "bi-pond"},
        {"xs9_178ko", "trans-boat with tail"},
        {"xs11_g8o652z11", "boat-ship-tie"},
        {"xs9_4aar", "hat"},
        {"xs10_35ako", "very long ship"},
        {"xs9_25ako", "very long boat"},
        {"xs8_178k8", "tub with tail"},
        {"xs12_raar", "mirrored table"},
        {"xq4_27deee6", "heavyweight spaceship"},
        {"xs18_rhe0ehr", "dead spark coil"},
        {"xs8_312ko", "canoe"},
        {"xs16_j1u0696z11", "beehive on dock"},
        {"xs14_6970796", "cis-mirrored bun"},
        {"xs15_354cgc453", "moose antlers"},
        {"xs10_32qr", "block on table"},
        {"xs14_j1u066z11", "block on dock"},
        {"xs16_69egmiczx1", "scorpion"},
        {"xs10_178kk8", "beehive with tail"},
        {"xs17_2ege1ege2", "twin hat"},
        {"xs10_69ar", "loop"},
        {"xs7_3lo", "long snake"},
        {"xs14_69bo8a6", "fourteener"},
        {"xs14_39e0e93", "cis-mirrored bookend"},
        {"xs9_178kc", "cis-boat with tail"},
        {"xs11_g0s453z11", "elevener"},
        {"xs14_69e0eic", "trans-mirrored bun"},
        {"xs10_g8ka52z01", "very long barge"},
        {"xp15_4r4z4r4", "pentadecathlon"},
        {"xp2_2a54", "clock"},
        {"xp2_31ago", "bipole"},
        {"xp2_0g0k053z32", "quadpole"},
        {"xp2_g8gid1e8z1226", "great on-off"},
        {"xp8_gk2gb3z11", "figure eight"},
        {"xp2_rhewehr", "spark coil"},
        {"xp4_37bkic", "mold"},
        {"xp2_g0k053z11", "tripole"},
        {"xp4_ssj3744zw3", "mazing"},
        {"xp8_g3jgz1ut", "blocker"},
        {"xp3_695qc8zx33", "jam"},
        {"xp2_31egge13", "test tube baby"},
        {"xp5_idiidiz01w1", "octagon 2"},
        {"xp6_ccb7w66z066", "unix"},
        {"xp14_j9d0d9j", "tumbler"},
        {"xp3_4hh186z07", "caterer"},
    };
    return objects;
}

std::string_view CommonName(std::string_view code) {
    static const std::map<std::string_view, std::string_view> byCode = [] {
        std::map<std::string_view, std::string_view> map;
        for (const NamedObject& object : NamedObjects()) map.emplace(object.code, object.name);
        return map;
    }();
    const auto found = byCode.find(code);
    return found == byCode.end() ? std::string_view{} : found->second;
}

std::string Direction(PlaneCell heading) {
    std::string direction = heading.y < 0 ? "north" : heading.y > 0 ? "south" : "";
    const char* side = heading.x > 0 ? "east" : heading.x < 0 ? "west" : "";
    if (*side && !direction.empty()) direction += '-';
    return direction + side;
}

std::string CensusName(const CensusObject& object, const LifeRule& rule) {
    if (!object.Named() || rule != ConwayRule) return {};
    const std::string_view common = CommonName(object.code);
    if (common.empty()) return {};
    std::string name(common);
    if (object.kind == ObjectKind::Spaceship) name += " (" + Direction(object.heading) + ')';
    if (object.kind == ObjectKind::Oscillator) name += " (period " + std::to_string(object.period) + ')';
    return name;
}

std::vector<CensusLine> CensusLines(const std::vector<CensusObject>& objects, const LifeRule& rule) {
    std::map<std::pair<std::string, std::string>, CensusLine> kinds;
    for (size_t i = 0; i < objects.size(); ++i) {
        std::string name = CensusName(objects[i], rule);
        CensusLine& line = kinds[{objects[i].code, name}];
        if (!line.count) {
            line.code = objects[i].code;
            line.name = std::move(name);
        }
        ++line.count;
        line.objects.push_back(static_cast<int>(i));
    }
    std::vector<CensusLine> lines;
    for (auto& [key, line] : kinds) lines.push_back(std::move(line));
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CensusLine& a, const CensusLine& b) { return a.count > b.count; });
    return lines;
}

}  // namespace life
