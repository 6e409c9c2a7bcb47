<TITLE VALUE="Stock">
<LABEL NAME="rows" W="230" H="110" VALUE=""/>
Name <TEXT NAME="name" W="150"/>
Qty  <TEXT NAME="qty" W="60"/>
<BUTTON NAME="prev" VALUE="Prev" W="44"/> <BUTTON NAME="next" VALUE="Next" W="44"/> <BUTTON NAME="add" VALUE="Add" W="44"/> <BUTTON NAME="save" VALUE="Save" W="44"/>
<LABEL NAME="status" W="230" VALUE=""/>
<LINK NAME="home" VALUE="Home" URL="?0"/>
<YBASIC NAME="ybasic" SCRIPT="!stock.bas">
