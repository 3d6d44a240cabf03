#!/usr/bin/env python3
"""Writes the cross-promotion scenes (assets/scenes/loading_more_games, more_games,
featured_apps) and the promotion test fixtures (tests/fixtures/promo). Every promotion carries
a yellow "Ad" badge on a white frame, never the look of the game's own buttons, and each screen
shows at most one promotion placement at a time."""
import copy
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")

def rt(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

def node(name, pos, size, comps=(), children=(), active=True, anchor=(0.5, 0.5)):
    n = {"name": name, "components": [rt(pos, size, anchor)] + list(comps)}
    if children: n["children"] = list(children)
    if not active: n["active"] = False
    return n

def text(t, size=36, color="#FFFFFF"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": True}

def label(t, pos=(0, 0), size=(300, 60), font=36, color="#FFFFFF"):
    return node("Label", pos, size, [text(t, font, color)])

def canvas(children):
    return {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
            "matchWidthOrHeight": 0.5, "sortingOrder": 0}], "children": children}

CAMERA = {"name": "Main Camera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#2B2A4C"}]}
SOUND = {"name": "Sound_Manager", "components": [{"type": "AudioSource", "playOnAwake": False},
         {"type": "Sound_Effect", "Click_Sound": ["sounds/click.wav"], "Drag_sound": ["sounds/drag.wav"],
          "Effect_Sound": ["sounds/effect.wav"], "LevelComplete": "sounds/level_complete.wav"}]}

# A promotion is marked as one: a yellow "Ad" corner badge on a white frame, never the game's
# green and orange button pills.
def badge():
    return node("AdBadge", (-8, -8), (64, 34), [{"type": "Image", "color": "#FFC928"}],
                [node("Label", (0, 0), (64, 34), [text("Ad", 24, "#2B2A4C")])], anchor=(1, 1))

def self_panel(path, splash=False, pos=(0, 0)):
    # PromoImage's object is the panel: hiding it hides its buttons too.
    return node("SelfPromo", pos, (420, 320), [
        {"type": "SelfCrossPromotionHandler", "SplashLoadCrossPromotion": splash, "logOn": True,
         "PromoImage": path + "/Picture", "PlayBtn": path + "/Picture/PlayBtn",
         "OkBtn": path + "/Picture/OkBtn"}], [
        node("Picture", (0, 0), (400, 240), [{"type": "Image"}], [
            node("PlayBtn", (0, 0), (400, 240), [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Button"}]),
            node("OkBtn", (0, -150), (240, 56), [{"type": "Image", "color": "#FFFFFF"}, {"type": "Button"}],
                 [label("Get it", (0, 0), (240, 56), 30, "#2B2A4C")]),
            badge()])])

def native_card(path, splash=False, pos=(0, 0)):
    return node("NativeAd", pos, (420, 260), [
        {"type": "NativeAdsHandler", "SplashLoadCrossPromotion": splash, "logOn": True,
         "PromoImage": path + "/Card", "PlayBtn": path + "/Card"}], [
        node("Card", (0, 0), (400, 240), [{"type": "Image"}, {"type": "Button"}], [badge()])])

ROW = {"name": "Row", "components": [rt((0, 0), (0, 150)), {"type": "Image", "color": "#FFFFFF"},
       {"type": "ItemView", "icon": "@Row/Icon", "appName": "@Row/Name", "btn": "@Row/Get"}],
       "children": [node("Icon", (-300, 0), (128, 128), [{"type": "Image"}]),
                    node("Name", (0, 0), (380, 60), [text("", 36, "#2B2A4C")]),
                    node("Get", (290, 0), (170, 70), [{"type": "Image", "color": "#3D9BFF"}, {"type": "Button"}],
                         [label("Open", (0, 0), (170, 70), 32)])]}

def more_apps(path, static_apps, splash=False, pos=(0, -30), size=(760, 560)):
    return node("MoreApps", pos, size, [
        {"type": "MoreAppsHandler", "SplashLoadCrossPromotion": splash, "logOn": True},
        {"type": "ItemLoader", "AndroidApps": static_apps},
        {"type": "MoreAppsScrollController", "_itemPrefab": "@Row", "_fitter": path + "/Viewport/Content"},
        {"type": "ScrollRect", "content": path + "/Viewport/Content", "viewport": path + "/Viewport",
         "horizontal": False, "vertical": True},
        {"type": "Image", "color": [1, 1, 1, 0.15]}], [
        node("Viewport", (0, 0), size, [{"type": "Image", "color": [1, 1, 1, 0]}], [
            {"name": "Content", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                {"type": "VerticalLayoutGroup", "spacing": 12, "padding": [12, 12, 12, 12]}]}])])

def gif_panel(path, loader=False, is_cross=True, close_click=()):
    close_click = list(close_click)
    if loader:
        return {"name": "GifLoader", "components": [
            {"type": "GifCrossPromotionHandler_Zel", "SplashLoadCrossPromotion": True, "logOn": True,
             "PromoImage": path + "/Poster", "CrossBTN": path + "/Poster", "MoreGames": path + "/Poster",
             "PlayBtn": path + "/Poster", "GameLogo": path + "/Poster"}],
            "children": [{"name": "Poster", "active": False, "components": [{"type": "Button"}]}]}
    return node("GifPanel", (0, 0), (300, 354), [
        {"type": "GifCrossPromotionHandler_Zel", "IsCrossPromo": is_cross, "logOn": True,
         "PromoImage": path + "/Poster", "CrossBTN": path + "/Close", "MoreGames": path + "/MoreGames",
         "PlayBtn": path + "/Poster", "GameLogo": path + "/Logo"}], [
        node("Logo", (0, 0), (180, 300), [{"type": "Image", "sprite": "art/robot_full.svg", "preserveAspect": True}]),
        node("Poster", (0, 0), (277, 327), [{"type": "RawImage"}, {"type": "Button"}], [badge()]),
        node("Close", (-150, 175), (48, 48), [{"type": "Image", "color": "#FF5A4E"}, {"type": "Button", "onClick": close_click}],
             [label("x", (0, 0), (48, 48), 30)]),
        node("MoreGames", (0, -120), (220, 110), [{"type": "Image", "color": "#FFFFFF"},
             {"type": "Button", "onClick": [{"target": path + "/MoreGames/Slides",
                                              "component": "MoreGamesForCrossPromo_Zel", "method": "MoreGames"}]}],
             # The slides only show pictures: a press on them belongs to the button under them.
             [node("Slides", (0, 0), (200, 90), [{"type": "RawImage", "raycastTarget": False},
                                                  {"type": "MoreGamesForCrossPromo_Zel",
                   "moreImages": ["promo/art/dino_dig_card.svg", "promo/art/rocket_paint_card.svg",
                                  "promo/art/ocean_sub_card.svg"],
                   "rawImage": path + "/MoreGames/Slides"}])])])

STATIC = [{"AppIcon": "promo/art/dino_dig_icon.svg", "AppName": "Dino Dig", "AppId": "com.tarnwick.dinodig"},
          {"AppIcon": "promo/art/robot_workshop_icon.svg", "AppName": "Robot Workshop", "AppId": "com.tarnwick.robotworkshop"},
          {"AppIcon": "promo/art/rocket_paint_icon.svg", "AppName": "Rocket Paint", "AppId": "com.tarnwick.rocketpaint"}]

def write(path, scene):
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")

fx = os.path.join(ROOT, "tests/fixtures/promo")
write(f"{fx}/self.scene.json", {"name": "Promo_Self", "objects": [CAMERA, canvas([self_panel("/Canvas/SelfPromo")])]})
write(f"{fx}/native.scene.json", {"name": "Promo_Native", "objects": [CAMERA, canvas([native_card("/Canvas/NativeAd")])]})
write(f"{fx}/more_apps.scene.json", {"name": "Promo_MoreApps", "objects": [CAMERA, canvas([more_apps("/Canvas/MoreApps", STATIC)])],
                                      "templates": [ROW]})
write(f"{fx}/gif.scene.json", {"name": "Promo_Gif", "objects": [CAMERA, canvas([gif_panel("/Canvas/GifLoader", loader=True),
                                                                             gif_panel("/Canvas/GifPanel")])]})

# ---- shipped scenes ----------------------------------------------------------------------------

def back_button(target, pos=(-560, 300)):
    return node("BackButton", pos, (120, 120), [
        {"type": "Image", "sprite": "art/ui_btn_back.svg"},
        {"type": "Button", "backKey": True,
         "onClick": [{"target": "/Canvas/BackButton", "component": "Back_ToMainPage",
                      "method": "OnClickBackToHome"}]},
        {"type": "Back_ToMainPage", "SceneString": target}])

def title(t):
    return node("Title", (0, 300), (700, 80), [text(t, 52)])

def hides_banner():
    # A screen that shows only promotions hides the banner and loads nothing.
    return {"name": "BannerOff", "components": [{"type": "LoadingHandeler_Zel", "IsForCrossPromotion": True}]}

BACKGROUND = {"name": "Background", "position": [0, 0], "components": [
    {"type": "SpriteRenderer", "sprite": {"file": "art/bg_selection.svg", "ppu": 72},
     "sortingLayer": "Background", "sortingOrder": 0}]}

scenes = os.path.join(ROOT, "assets/scenes")

# The loading-screen variant: the usual loading screen whose robot makes room for a native card.
loading = json.load(open(os.path.join(scenes, "loading_screen.scene.json")))
loading["name"] = "Loading_MoreGames"
for o in loading["objects"]:
    if o["name"] == "Robot":
        o["components"].append({"type": "LoadScreenWithNativeAd_Zel"})
    if o["name"] == "Canvas":
        # The bar, its texts and "Tap to play!" sit higher, above the banner that stays up on
        # this screen.
        raised = {"Bar": -100, "Percent": -20, "LoadingText": -200, "TapToContinue": -205}
        for c in o["children"]:
            for comp in c["components"]:
                if comp["type"] == "LoadingHandeler_Zel":
                    comp["sceneName"] = "More_Games"
                if comp["type"] == "RectTransform" and c["name"] in raised:
                    comp["anchoredPosition"][1] = raised[c["name"]]
        o["children"].append(native_card("/Canvas/NativeAd", pos=(0, 170)))
        # Prefetch only: brings the self cross-promotion cache up to date for Featured_Apps.
        prefetch = self_panel("/Canvas/SelfPrefetch", splash=True)
        prefetch["name"] = "SelfPrefetch"
        prefetch["active"] = True
        prefetch["children"][0]["active"] = False
        o["children"].append(prefetch)
write(os.path.join(scenes, "loading_more_games.scene.json"), loading)

SHIPPED_STATIC = [
    {"AppIcon": "promo/art/dino_dig_icon.svg", "AppName": "Dino Dig", "AppId": "com.tarnwick.dinodig"},
    {"AppIcon": "promo/art/robot_workshop_icon.svg", "AppName": "Robot Workshop", "AppId": "com.tarnwick.robotworkshop"},
    {"AppIcon": "promo/art/rocket_paint_icon.svg", "AppName": "Rocket Paint", "AppId": "com.tarnwick.rocketpaint"},
    {"AppIcon": "promo/art/puppy_pit_stop_icon.svg", "AppName": "Puppy Pit Stop", "AppId": "com.tarnwick.puppypitstop"}]

featured = node("FeaturedButton", (520, -290), (200, 90), [
    {"type": "Image", "sprite": "art/ui_pill_green.svg"},
    {"type": "Button", "onClick": [{"target": "/Canvas/FeaturedButton", "component": "Back_ToMainPage",
                                    "method": "OnClickBackToHome"}]},
    {"type": "Back_ToMainPage", "SceneString": "Featured_Apps"}], [label("More", (0, 5), (180, 70), 36)])
write(os.path.join(scenes, "more_games.scene.json"), {"name": "More_Games", "objects": [
    CAMERA, BACKGROUND, hides_banner(), SOUND,
    canvas([title("More Games"), more_apps("/Canvas/MoreApps", SHIPPED_STATIC, pos=(0, -40), size=(760, 540)),
            back_button("Main_Menu"), featured])], "templates": [ROW]})

gif = gif_panel("/Canvas/GifPanel", close_click=[
    {"target": "/PromoSwitch", "component": "ShowCrossPromotion_Zel", "method": "ShowCrossPromo"},
    {"target": "/Canvas/GifPanel", "component": "ObjectSwitch", "method": "SetActive", "arg": False}])
gif["components"].append({"type": "ObjectSwitch"})
loader = gif_panel("/Canvas/GifLoader", loader=True)
write(os.path.join(scenes, "featured_apps.scene.json"), {"name": "Featured_Apps", "objects": [
    CAMERA, BACKGROUND, hides_banner(), SOUND,
    {"name": "PromoSwitch", "components": [{"type": "ShowCrossPromotion_Zel", "promo": "/Canvas/SelfPromo"}]},
    canvas([title("Our Games"), loader, gif, self_panel("/Canvas/SelfPromo", pos=(0, -20)),
            back_button("More_Games")])]})
