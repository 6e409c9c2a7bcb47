<TITLE VALUE="Soft keyboard">
Name <TEXT NAME="name" W="150"/>
<LABEL NAME="typed" W="230" VALUE="Type on the keys below; OK takes the name."/>
<LINK NAME="home" VALUE="Home" URL="?0"/>
<YBASIC NAME="ybasic" SCRIPT="!keyboard.bas">
