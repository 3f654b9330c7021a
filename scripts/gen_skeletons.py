#!/usr/bin/env python3
# Writes assets/skeletons/<doll>.json for the twenty doll types, and the furniture's own skeletons
# (drum kit, closet, arcade machine, slide wing and float, magazine, fridge): skins, slots,
# animations with their durations and event timelines (run from anywhere).
import json, os
DOLLS = ["Zarabel","Mimsel","Pralla","Rivetta","Tollie","Blossa","Orbelle","Velvra","Purrla","Amplo",
         "Mielka","Regalla","Vroomi","Gizmette","Flowzo","Spikka","Glowra","Lumira","Groovina","Aurexa"]
NON_SYM = ["Rivetta","Pralla","Orbelle","Velvra","Tollie","Amplo","Flowzo","Spikka","Groovina","Lumira"]
# The colour each doll's figure is drawn in while there is no art: bright, and far apart.
COLORS = {"Zarabel":"#f06292","Mimsel":"#ffb74d","Pralla":"#4fc3f7","Rivetta":"#81c784","Tollie":"#ba68c8",
          "Blossa":"#f8bbd0","Orbelle":"#fff176","Velvra":"#7986cb","Purrla":"#a1887f","Amplo":"#4db6ac",
          "Mielka":"#ffe0b2","Regalla":"#ce93d8","Vroomi":"#e53935","Gizmette":"#90a4ae","Flowzo":"#c0ca33",
          "Spikka":"#ff7043","Glowra":"#80deea","Lumira":"#eceff1","Groovina":"#7c4dff","Aurexa":"#ffca28"}
FOODS = ["carrot","cookie","cupcake","toast"]
F, SR = "skin-front", "skin-sideRight"
# name: (duration, [(event, time)])
ANIMS = {
  "idle01": (2.0, [(F,0)]), "idle02": (2.4, [(F,0)]), "idle03": (3.0, [(F,0)]),
  "neutral": (1.5, [(F,0)]),
  "talk01": (2.0, [(F,0)]), "talk02": (2.5, [(F,0)]), "listen01": (2.0, [(F,0)]),
  "pickup": (1.0, [(F,0)]), "dragStart": (0.3, [(F,0)]), "inTheAir": (0.8, [(F,0)]),
  "dragLeft": (0.8, [(SR,0)]), "dragRight": (0.8, [(SR,0)]),
  "walk01": (1.0, [(SR,0)]), "walk02": (1.1, [(SR,0)]), "walkDizzy": (1.4, [(SR,0)]),
  "dance01": (2.0, [(F,0)]), "dance02": (2.0, [(F,0)]), "danceJump03": (1.6, [(F,0)]),
  "danceFail01": (1.5, [(F,0)]),
  "objectBed": (6.0, [(SR,0),("startEvent",0.5),("loopEvent",2.0),("endEvent",4.5)]),
  "objectDrums": (5.0, [(SR,0),("startEvent",0.4),("loopEvent",1.2),("endEvent",3.6)]),
  "objectGuitar": (5.0, [(SR,0),("startEvent",0.4),("loopEvent",1.2),("endEvent",3.6)]),
  "objectCloset": (6.5, [(F,0),("startEvent",0.3),("startEvent2",1.8),("startEvent3",3.3),("endEvent",4.8)]),
  "objectArcade01": (4.0, [(F,0),("startEvent",0.2),("loopEvent",0.8),("endEvent",2.6),("endEvent2",3.0)]),
  "objectArcade02": (4.0, [(F,0),("startEvent",0.2),("loopEvent",0.8),("endEvent",2.6),("endEvent2",3.0)]),
  "objectSwingChair": (4.0, [(SR,0),("startEvent",0.3),("loopEvent",1.0),("endEvent",3.0)]),
  # The doll hops off at the second "startJump" after the last pass (the first one arms it).
  "objectSlide": (4.5, [(SR,0),("startEvent",0.4),("startJump",0.9),("loopEvent",1.0),("soundSlide",1.2),
                        ("endEvent",3.0),("startJump",3.2),("startJump",3.4),("soundLanding",3.9)]),
  "objectVanityTable": (8.0, [(SR,0),("loopEvent",1.0),("soundPowder",1.5),("startEvent2",2.5),
                              ("soundSelfie",3.2),("startEvent3",4.0),("endEvent",6.0)]),
  "objectSofa": (6.0, [(F,0),("startEvent",0.2),("loopEvent",1.0),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectSofaPhone": (5.0, [(F,0),("loopEvent",0.8),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectSofaNap": (5.0, [(F,0),("loopEvent",0.8),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectLoungeChair": (6.0, [(F,0),("startEvent",0.2),("loopEvent",1.0),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectLoungeChairPhone": (5.0, [(F,0),("loopEvent",0.8),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectLoungeChairMagazine": (5.0, [(F,0),("loopEvent",0.8),("loopEvent2",2.5),("endEvent",4.0)]),
  "objectPool": (7.0, [(F,0),("startEvent",0.3),("loopEvent",1.0),("loopEvent2",2.0),("startEvent2",3.0),
                       ("startEvent3",4.0),("endEvent",5.5)]),
  # At the table: sitting down (to "startEventEnd"), then portions of four bites from "loopEvent"
  # (the fridge's doll starts at "startEvent2", already seated), then the chair back ("resetEvent").
  "objectTable": (6.0, [(F,0),("startEvent",0.2),("startEventEnd",1.0),("loopEvent",1.2),("startEvent2",1.3),
                        ("food1",1.8),("food2",2.4),("food3",3.0),("food4",3.6),("endEvent",4.2),
                        ("resetEvent",5.0)]),
}
# At the fridge: the food taken ("fridgeFood"), the turn ("flipEvent"), the walk cycle from
# "loopEvent" to "endEvent", and the sit-down after it.
FRIDGE = [(SR,0),("startEvent",0.3),("fridgeFood",1.5),("flipEvent",2.5),("loopEvent",3.0),("endEvent",4.0)]
ANIMS["objectFridge"] = (7.0, FRIDGE)
ANIMS["objectFridge2"] = (7.0, FRIDGE)
for side in ("01", "02"):
    ANIMS["objectFoosballTableStart" + side] = (2.0, [(F,0),("startEvent",0.2),("endEvent",1.8)])
    ANIMS["objectFoosballTableIdle" + side] = (2.0, [("loopEvent",0.2),("endEvent",1.8)])
    ANIMS["objectFoosballTablePlaying" + side] = (3.0, [("loopEvent",0.3),("endEvent",2.7)])
    ANIMS["objectFoosballTableWin" + side] = (2.5, [("startEvent",0.2),("endEvent",2.3)])
    ANIMS["objectFoosballTableLose" + side] = (2.5, [("startEvent",0.2),("endEvent",2.3)])

SLOTS = [("body","body","body"),("water","body","water"),("head","head","head"),("eyes","head","eyes"),
         ("mouth","head","mouth"),("phone1","body",""),
         ("food1","body",""),("food2","body",""),("food3","body",""),("food4","body",""),
         ("makeup_powder_container_back","body",""),("makeup_powder_container","body",""),
         ("makeup_powder_container_top","body",""),("makeup_powder_puff","body",""),
         ("foodPlate","body",""),("Kitchen_L_chair_back","body",""),("Kitchen_L_chair_front","body","")]

def skeleton(stem):
    sides = ["_front", "_sideRight"] + (["_sideLeft"] if stem in NON_SYM else [])
    skins = {"default": {"phone1": ["phone1"], "foodPlate": ["plate"],
                         "Kitchen_L_chair_back": ["Kitchen_L_chair_back"],
                         "Kitchen_L_chair_front": ["Kitchen_L_chair_front"],
                         **{f"food{n}": [f + str(n) for f in FOODS] for n in range(1, 5)},
                         **{s: [s] for s in ["makeup_powder_container_back","makeup_powder_container",
                                              "makeup_powder_container_top","makeup_powder_puff"]}}}
    for side in sides:
        skins[stem + side] = {s: [s] for s in ["body","water","head","eyes","mouth"]}
    return {"name": stem, "color": COLORS[stem], "bones": ["root","body","head"],
            "slots": [{"name": n, "bone": b, **({"attachment": a} if a else {})} for n, b, a in SLOTS],
            "skins": skins,
            "animations": {name: {"duration": d, "events": [{"name": e, "time": t} for e, t in ev]}
                           for name, (d, ev) in ANIMS.items()}}

# The furniture's own skeletons: name -> (colour, slots [(slot, setup attachment)], default skin
# {slot: [attachments]}, animations {name: (duration, [(event, time)])}).
FOODS_UPPER = [f[0].upper() + f[1:] for f in FOODS]
FURNITURE = {
  "DrumKit": ("#c62828", [("kit", "kit")], {"kit": ["kit"]},
              {"objectDrums": (2.4, [("loopEvent", 0.4), ("endEvent", 2.0)]), "idle": (1.0, [])}),
  "ClosetDoors": ("#8d6e63", [("doors", "doors")], {"doors": ["doors"]},
             {"objectCloset": (6.5, []), "idle": (1.0, [])}),
  "ArcadeMachine": ("#5e35b1", [("screen", "screen")], {"screen": ["screen"]},
                    {"objectArcade1": (4.0, []), "objectArcade2": (4.0, []), "idle": (1.5, [])}),
  "SlideWing": ("#26a69a", [("wing", "wing")], {"wing": ["wing"]},
                {"objectSlide_wing": (4.5, [("endEvent", 3.0)]), "idle_wing": (1.0, [])}),
  "SlideFloat": ("#ffa726", [("float", "float")], {"float": ["float"]},
                 {"objectSlide": (4.5, [("endEvent", 3.0)]), "idle": (1.0, [])}),
  "Magazine": ("#ec407a", [("magazine", "magazine")], {"magazine": ["magazine"]},
               {"take": (5.0, [("loopEvent", 0.8), ("endEvent", 4.0)]), "idle": (1.0, [])}),
  "Fridge": ("#b0bec5", [("fridge", "fridge")] + [("fridge" + f, "") for f in FOODS_UPPER],
             {"fridge": ["fridge"], **{"fridge" + u: ["open_fridge_full-" + f] for u, f in zip(FOODS_UPPER, FOODS)}},
             {"objectFridge": (3.0, [("fridgeFood", 1.5)]), "idle": (1.0, [])}),
}

def furniture_skeleton(name):
    color, slots, skin, anims = FURNITURE[name]
    return {"name": name, "color": color, "figure": "object", "bones": ["root"],
            "slots": [{"name": n, "bone": "root", **({"attachment": a} if a else {})} for n, a in slots],
            "skins": {"default": skin},
            "animations": {a: {"duration": d, "events": [{"name": e, "time": t} for e, t in ev]}
                           for a, (d, ev) in anims.items()}}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "skeletons")
for name, data in [(stem, skeleton(stem)) for stem in DOLLS] + [(n, furniture_skeleton(n)) for n in FURNITURE]:
    with open(os.path.join(out, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
